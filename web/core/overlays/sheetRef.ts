/**
 * Sheet references: the value of the address parameter `sheet`. Values are percent-encoded for
 * ";", "=" and "%", so any text survives the round trip.
 */

export type SheetArgs = Readonly<Record<string, string>>;

export interface SheetRef {
  kind: string;
  args: SheetArgs;
  raw: string;
}

const encodeValue = (value: string) => value.replace(/[%;=]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);
const decodeValue = (value: string) => value.replace(/%(25|3B|3D)/gi, (_m, hex: string) => String.fromCharCode(parseInt(hex, 16)));

export function formatSheetRef(kind: string, args: Record<string, string | undefined> = {}): string {
  const entries = Object.entries(args).filter((e): e is [string, string] => e[1] !== undefined);
  if (entries.length === 0) return kind;
  if (entries.length === 1 && entries[0]![0] === 'id') return `${kind}/${encodeValue(entries[0]![1])}`;
  return `${kind}/${entries.map(([name, value]) => `${name}=${encodeValue(value)}`).join(';')}`;
}

export function parseSheetRef(raw: string): SheetRef {
  const cut = raw.indexOf('/');
  const kind = cut < 0 ? raw : raw.slice(0, cut);
  const rest = cut < 0 ? '' : raw.slice(cut + 1);
  // No prototype: argument names come from the address.
  const args = Object.create(null) as Record<string, string>;
  if (rest.includes('=')) {
    for (const part of rest.split(';')) {
      const eq = part.indexOf('=');
      if (eq <= 0) continue;
      args[part.slice(0, eq)] = decodeValue(part.slice(eq + 1));
    }
  } else if (cut >= 0) {
    args.id = decodeValue(rest);
  }
  return { kind, args: Object.freeze(args), raw };
}
