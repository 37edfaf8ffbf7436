/** The UI registry: lazily loaded pages, record-page sections, sheets, record actions and rail entries, keyed by name. */
import type { ComponentType } from 'preact';

export type Loader<T = unknown> = () => Promise<T>;

/** A module that shows a page or sheet: its default export is the component. */
export type ViewModule = { default: ComponentType<any> };

export interface Section<R = any, S = any> {
  key: string;
  order: number;
  label: string;
  load: Loader<ViewModule>;
  when?: (record: R, state: S) => boolean;
}

export interface Action {
  id: string;
  label: string;
  kind: 'menu' | 'secondary' | string;
  icon?: string;
  run: () => void;
}

export type ActionFn<R = any, S = any> = (record: R, state: S) => Action[] | undefined;

type TableKind = 'page' | 'sheet' | 'folderView' | 'railEntry';

export class UiRegistry {
  unit = 'b1';
  /** Composite keys an entry of the base unit holds, which a later unit may replace once. */
  readonly soft = new Set<string>();
  readonly pages = new Map<string, Loader<ViewModule>>();
  readonly sheets = new Map<string, Loader<ViewModule>>();
  readonly folderViews = new Map<string, unknown>();
  /** Entries features put on the tool rail beside its own tools (the todos link with its badge), in registration order. */
  readonly railEntries = new Map<string, ComponentType>();
  private readonly sections = new Map<string, Section[]>();
  private readonly actionFns = new Map<string, ActionFn[]>();
  private readonly actionLoaders = new Map<string, (() => Promise<void>)[]>();

  setUnit(name: string): void {
    this.unit = name;
  }

  private put<V>(table: Map<string, V>, kind: TableKind, key: string, value: V): void {
    const composite = `${kind}:${key}`;
    if (table.has(key) && !this.soft.has(composite)) {
      throw new Error(`registry: ${kind} "${key}" registered twice (unit ${this.unit})`);
    }
    this.soft.delete(composite);
    table.set(key, value);
    if (this.unit === 'b1') this.soft.add(composite);
  }

  page(name: string, loader: Loader<ViewModule>): void {
    this.put(this.pages, 'page', name, loader);
  }

  sheet(kind: string, loader: Loader<ViewModule>): void {
    this.put(this.sheets, 'sheet', kind, loader);
  }

  railEntry(id: string, view: ComponentType): void {
    this.put(this.railEntries, 'railEntry', id, view);
  }

  folderView(role: string, view: unknown): void {
    this.put(this.folderViews, 'folderView', role, view);
  }

  section(type: string, section: Section): void {
    const composite = `section:${type}/${section.key}`;
    const list = this.sections.get(type) ?? [];
    const at = list.findIndex((s) => s.key === section.key);
    if (at >= 0 && !this.soft.has(composite)) {
      throw new Error(`registry: section "${type}/${section.key}" registered twice (unit ${this.unit})`);
    }
    this.soft.delete(composite);
    if (at >= 0) list[at] = section;
    else list.push(section);
    // Array.prototype.sort is stable: equal orders keep their registration order.
    list.sort((a, b) => a.order - b.order);
    this.sections.set(type, list);
    if (this.unit === 'b1') this.soft.add(composite);
  }

  actions(type: string, fn: ActionFn): void {
    const list = this.actionFns.get(type) ?? [];
    list.push(fn);
    this.actionFns.set(type, list);
  }

  /** Registers an action function whose module loads on first use; until then it lists nothing. */
  actionsLazy(type: string, loader: Loader<ActionFn>): void {
    let loaded: ActionFn | undefined;
    let pending: Promise<void> | undefined;
    this.actions(type, (record, state) => loaded?.(record, state));
    const loaders = this.actionLoaders.get(type) ?? [];
    loaders.push(() => (pending ??= loader().then((fn) => void (loaded = fn))));
    this.actionLoaders.set(type, loaders);
  }

  async loadActions(type: string): Promise<void> {
    await Promise.all((this.actionLoaders.get(type) ?? []).map((load) => load()));
  }

  sectionsFor<R extends { type: string }, S>(record: R, state: S): Section<R, S>[] {
    return (this.sections.get(record.type) ?? []).filter((s) => !s.when || s.when(record, state));
  }

  actionsFor<R extends { type: string }, S>(record: R, state: S): Action[] {
    return (this.actionFns.get(record.type) ?? []).flatMap((fn) => {
      try {
        return fn(record, state) ?? [];
      } catch {
        return [];
      }
    });
  }
}
