/** What the palette can run: commands with their groups, and the creation commands. */

export type CommandGroup = 'Create' | 'Go to' | 'Commands';

export interface PaletteCommand {
  id: string;
  label: string;
  group: CommandGroup;
  /** The typed text becomes the argument. */
  takesArg?: boolean;
  keywords?: string;
  /** The key hint shown on the row. */
  kbd?: string;
  icon?: string;
  /** Resolves when done; rejects with the message to show in the palette. */
  run: (arg: string) => void | Promise<void>;
}

export const isCreation = (command: PaletteCommand) => command.group === 'Create';

/** Where features add their palette commands; each source is asked whenever the palette lists commands. */
export const commandSources: (() => PaletteCommand[])[] = [];

export function allCommands(): PaletteCommand[] {
  const seen = new Set<string>();
  const list: PaletteCommand[] = [];
  for (const source of commandSources) {
    for (const command of source()) {
      if (seen.has(command.id)) continue;
      seen.add(command.id);
      list.push(command);
    }
  }
  return list;
}
