/** The picker store: one picker at a time; a new request replaces the open one. */
import { signal } from '@preact/signals';
import { RANK, registerLayer } from '../layers';

interface Common<V> {
  label?: string;
  anchor?: HTMLElement;
  onpick: (value: V) => void;
  allowClear?: boolean;
}

export interface FolderRequest extends Common<string> {
  kind: 'folder';
  ids: string[];
}

export interface RecordRequest extends Common<string | undefined> {
  kind: 'relation';
  to: string[];
  many?: boolean;
  selected?: string[];
}

export interface DateRequest extends Common<string | undefined> {
  kind: 'date';
  value?: string;
  near?: string;
  month?: boolean;
}

export interface OptionRequest extends Common<string | undefined> {
  kind: string;
  options: string[];
  labels?: Record<string, string>;
  value?: string;
  oncreate?: (text: string) => void;
}

export type PickerRequest = FolderRequest | RecordRequest | DateRequest | OptionRequest;

export const picker = signal<(PickerRequest & { seq: number }) | undefined>(undefined);
let release: (() => void) | undefined;
let seq = 0;

export function openPicker(request: PickerRequest): void {
  release?.();
  seq += 1;
  release = registerLayer(() => closePicker(), RANK.picker);
  picker.value = { ...request, seq };
}

export function closePicker(): void {
  if (!picker.peek()) return;
  const anchor = picker.peek()?.anchor;
  picker.value = undefined;
  release?.();
  release = undefined;
  if (anchor?.isConnected) anchor.focus();
}

/** What the folder and record pickers read from the workspace; filled in by the features that own it. */
export interface PickerData {
  folders(ids: string[]): { tree: 'notes' | 'wiki'; current?: string; rows: { id: string; title: string; path: string; depth: number }[] };
  createFolder(title: string, parent: string | undefined): Promise<string | undefined>;
  recent(types: string[]): { id: string; title: string; type: string }[];
  search(text: string, types: string[]): { id: string; title: string; type: string; meta?: string }[];
  creatable(types: string[]): { type: string; label: string }[];
  create(type: string, title: string): Promise<string | undefined>;
  title(id: string): string;
}

export const pickerData: { current: PickerData } = {
  current: {
    folders: () => ({ tree: 'notes', rows: [] }),
    createFolder: async () => undefined,
    recent: () => [],
    search: () => [],
    creatable: () => [],
    create: async () => undefined,
    title: (id) => id,
  },
};
