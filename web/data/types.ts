// Shared types of the data layer: records and their facets, the read-only
// views, the workspace state and the change model.
//
// Records are open objects: fields nobody names here are carried along
// unchanged. A record type names only its own fields, so a misspelt field or
// one of another type does not type-check; code that works on fields by name
// goes through records/fields.ts.

import type { RECORD_SOURCES } from './records/contact-fields';
import type { FOLDER_ROLES, FOLDER_TREES } from './records/folder';
import type { INTERACTION_CHANNELS } from './records/interactions';
import type { FACETS, REPEATS, TASK_STATUSES, TIME_SOURCES } from './records/item';
import type { ORG_KINDS } from './records/org';
import type { CONTACT_CHANNELS, DATE_KINDS, KEEP_IN_TOUCH, RELATION_KINDS } from './records/person';
import type { LABEL_COLORS, PLACE_KINDS } from './records/place';
import type { PROJECT_STATUSES } from './records/project';
import type { TOPIC_KINDS } from './records/topic';

/** A wall-clock date-time of the fixed zone: YYYY-MM-DD[THH:MM[:SS]]. */
export type DateTime = string;
/** A day: YYYY-MM-DD. */
export type Day = string;
/** A 26-character time-ordered identifier of new records and operations. */
export type OpId = string;

export type RecordType = 'item' | 'folder' | 'person' | 'org' | 'place' | 'project' | 'topic' | 'settings';
/** The kinds of the kinds table: the record types plus the item kinds. */
export type KindName = RecordType | 'note' | 'todo' | 'event';

// ---------------------------------------------------------------- reminders

export interface Reminder {
  key: string;
  at?: DateTime;
  offset?: number;
  from?: 'time' | 'deadline';
  label?: string;
  fired?: DateTime;
  snoozed?: DateTime;
  handled?: DateTime;
  accept?: boolean;
  by?: string;
  [key: string]: unknown;
}

// ---------------------------------------------------------------- common

/** Fields every record has. */
export interface RecCore {
  id: string;
  type: string;
  slug: string;
  title: string | null;
  aliases: string[];
  archived: DateTime | null;
  created: DateTime;
  createdBy: string;
  updated: DateTime;
  updatedBy: string;
  ids?: string[];
}

/** Every record type but settings, whose `reminders` is a preferences object. */
export interface BaseRec extends RecCore {
  reminders?: Reminder[];
}

// ---------------------------------------------------------------- item

export type TaskStatus = (typeof TASK_STATUSES)[number];
export type Repeat = (typeof REPEATS)[number];

export interface TaskFacet {
  status: TaskStatus;
  done: DateTime | null;
  day?: Day;
  deadline?: Day;
  duration?: number;
  rank?: string;
  repeat?: Repeat;
  [key: string]: unknown;
}

export type TimeSource = (typeof TIME_SOURCES)[number];

export interface TimeFacet {
  start: DateTime;
  end: DateTime;
  allDay: boolean;
  source: TimeSource;
  calendar?: string;
  location?: string;
  description?: string;
  uid?: string;
  gone?: unknown;
  [key: string]: unknown;
}

export type NoteProperty =
  | { id: string; name: string; type: 'text'; value: string }
  | { id: string; name: string; type: 'number'; value: number }
  | { id: string; name: string; type: 'checkbox'; value: boolean }
  | { id: string; name: string; type: 'date'; value: Day };

export interface BodyFacet {
  folder: string;
  date?: Day;
  title?: string;
  slug?: string;
  properties?: NoteProperty[];
  [key: string]: unknown;
}

export interface LinksFacet {
  rovivi?: string[];
  project?: string;
  place?: string;
  about?: string;
  [key: string]: unknown;
}

export type FacetName = (typeof FACETS)[number];

export interface ItemRec extends BaseRec {
  type: 'item';
  title: string;
  task?: TaskFacet;
  time?: TimeFacet;
  body?: BodyFacet;
  links?: LinksFacet;
}

// ---------------------------------------------------------------- folder

export type FolderTree = (typeof FOLDER_TREES)[number];
export type FolderRole = (typeof FOLDER_ROLES)[number];

export interface FolderRec extends BaseRec {
  type: 'folder';
  tree: FolderTree;
  parent: string | null;
  dir: string;
  locked: boolean;
  role?: FolderRole;
  bind?: string;
  kestoOrder?: string[];
}

// ---------------------------------------------------------------- pages

export interface MultiValue {
  value: string;
  label?: string;
  pref?: boolean;
  [key: string]: unknown;
}

export interface ImportFilled {
  importId: string;
  fields: string[];
  [key: string]: unknown;
}

export type ContactChannel = (typeof CONTACT_CHANNELS)[number];
export type RecordSource = (typeof RECORD_SOURCES)[number];
export type RelationKind = (typeof RELATION_KINDS)[number];

export interface PersonRec extends BaseRec {
  type: 'person';
  folder: string;
  handle: string;
  tags: string[];
  isYou?: boolean;
  org?: string;
  role?: string;
  language?: string;
  country?: string;
  channel?: ContactChannel;
  emails?: MultiValue[];
  phones?: MultiValue[];
  addresses?: MultiValue[];
  urls?: MultiValue[];
  groups?: string[];
  groupsOff?: string[];
  iban?: string;
  firstName?: string;
  lastName?: string;
  nickname?: string;
  pronouns?: string;
  otherOrgs?: { org: string; role?: string }[];
  birthday?: string;
  metOn?: string;
  dates?: { kind: (typeof DATE_KINDS)[number]; label?: string; date: string }[];
  relations?: { to?: string; name?: string; kind: RelationKind; label?: string }[];
  howWeMet?: string;
  keepInTouch?: (typeof KEEP_IN_TOUCH)[number];
  lastTouch?: Day;
  billingAddress?: string;
  rate?: number;
  paymentTerms?: number;
  importNote?: string;
  source?: RecordSource;
  importId?: string;
  importFilled?: ImportFilled;
}

export type OrgKind = (typeof ORG_KINDS)[number];

export interface OrgRec extends BaseRec {
  type: 'org';
  folder: string;
  handle: string;
  short?: string;
  kind?: OrgKind;
  taxId?: string;
  website?: string;
  emails?: MultiValue[];
  phones?: MultiValue[];
  addresses?: MultiValue[];
  groups?: string[];
  groupsOff?: string[];
  iban?: string;
  source?: RecordSource;
  importId?: string;
  importFilled?: ImportFilled;
  paymentTerms?: number;
  defaultCategory?: string;
  related?: string;
}

export type LabelColor = (typeof LABEL_COLORS)[number];
export type PlaceKind = (typeof PLACE_KINDS)[number];

export interface PlaceRec extends BaseRec {
  type: 'place';
  folder: string;
  tag: string;
  kind: PlaceKind;
  address: string;
  color: LabelColor;
  sharedMeters: boolean;
  utilitiesToTenant: boolean;
  units: { unit: string; person: string }[];
  readings: { id: string; unit: string; date: Day; liters: number }[];
  monthlyBills: string[];
  touristTax?: { adult: number; child: number };
}

export type ProjectStatus = (typeof PROJECT_STATUSES)[number];

export interface ProjectRec extends BaseRec {
  type: 'project';
  folder: string;
  tag: string;
  status: ProjectStatus;
  client?: string;
  repo?: string;
  rate?: number;
  color?: LabelColor;
}

export type TopicKind = (typeof TOPIC_KINDS)[number];

export interface TopicRec extends BaseRec {
  type: 'topic';
  folder: string;
  sources: string[];
  kind?: TopicKind;
  tags?: string[];
}

// ---------------------------------------------------------------- settings

export interface SettingsReminders {
  lockScreenSafe: boolean;
  [key: string]: unknown;
}

export interface SettingsRec extends RecCore {
  type: 'settings';
  title: null;
  business: {
    name: string; owner: string; address: string; email: string; phone: string;
    iban: string; bic: string; taxNo: string; regNo: string;
  };
  vatNote: string;
  paymentTerms: number;
  ddv: { threshold: number; countRent: boolean };
  touristTaxPayment: { recipient: string; iban: string; reference: string; purpose: string };
  templates: unknown[];
  categories: string[];
  reminders: SettingsReminders;
  groups?: { key: string; label: string; rank: unknown; auto: unknown; hidden?: unknown }[];
  imports?: { id: string; at: DateTime; actor: string; created: unknown; merged: unknown; undone?: unknown }[];
}

/** Any record of this edition. */
export type Rec = ItemRec | FolderRec | PersonRec | OrgRec | PlaceRec | ProjectRec | TopicRec | SettingsRec;

// ---------------------------------------------------------------- contact details

export interface ContactDetails {
  email: string;
  phone: string;
  organisation: string;
  group: string;
  birthday: string;
  lastContact: string;
  followUp: string;
  address: string;
  tags: string;
}

export type InteractionChannel = (typeof INTERACTION_CHANNELS)[number];

export interface Interaction {
  id: string;
  date: Day;
  channel: InteractionChannel;
  note: string;
}

// ---------------------------------------------------------------- views

// The common fields a view carries over; further open fields of the item
// come along too.
interface ViewCommon {
  id: string;
  slug: string;
  aliases: string[];
  archived: DateTime | null;
  created: DateTime;
  createdBy: string;
  updated: DateTime;
  updatedBy: string;
  ids?: string[];
  [key: string]: unknown;
}

export interface TodoView extends ViewCommon {
  type: 'todo';
  title: null;
  text: string;
  done: DateTime | null;
  status: TaskStatus;
  rank?: string;
  deadline?: Day;
  repeat?: Repeat;
  project?: string;
  day?: Day;
  time?: string;
  duration?: number;
  reminder?: { at: DateTime } | { offset: number };
  fired?: DateTime;
  snoozed?: DateTime;
  accept?: boolean;
  context?: string;
  rovivi: string[];
  about?: string;
}

export interface EventView extends ViewCommon {
  type: 'event';
  title: string;
  start: DateTime;
  end: DateTime;
  allDay: boolean;
  calendar: string;
  attendees: string[];
  source: TimeSource;
  uid?: string;
  location?: string;
  description?: string;
  context?: string;
}

export interface NoteView extends ViewCommon {
  type: 'note';
  title: string;
  folder: string;
  date?: Day;
  event?: string;
}

// ---------------------------------------------------------------- state and changes

/** The immutable in-memory workspace; a change makes a new one sharing unchanged maps. */
export interface WorkspaceState {
  readonly recs: ReadonlyMap<string, Rec>;
  readonly bodies: ReadonlyMap<string, string>;
  readonly etags: ReadonlyMap<string, string>;
  readonly rev: number;
}

/** One net difference made by an operation. */
export type Change =
  | { kind: 'rec'; id: string; before: Rec | null; after: Rec | null }
  | { kind: 'body'; id: string; before: string | null; after: string | null };

export interface Actor {
  who: string;
  device: string;
}

/** What is submitted to the executor. */
export interface OpCall {
  opId: string;
  op: string;
  args: Record<string, unknown>;
  at: DateTime;
  actor: Actor;
}

export type ActivityVerb =
  | 'created' | 'renamed' | 'deleted' | 'edited' | 'linked' | 'unlinked' | 'archived' | 'restored'
  | 'moved' | 'undid' | 'updated' | 'reopened' | 'done' | 'planned' | 'unplanned' | 'reminder'
  | 'snoozed' | 'accepted' | 'fired' | 'settings';

export interface ActivityEntry {
  verb: ActivityVerb;
  subject: string;
  text: string;
  tx: string;
  at: DateTime;
  actor: string;
}

/** The plaintext workspace document that the vault encrypts. */
export interface VaultDocument {
  version: 2;
  recs: Rec[];
  bodies: [string, string][];
  activity: ActivityEntry[];
  meta: { schemaVersion: 4; seedVersion: number; rev: number; origin: string; writes: number };
  prefs: Record<string, unknown>;
  notebook?: Record<string, unknown>;
}
