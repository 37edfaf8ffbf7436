/** The edition of the product this build is; `kind` is the vault's edition key. */
export const EDITION = {
  kind: 'rovivi',
  label: 'Rovivi',
  promise: 'Keep your connections close.',
  description: 'Contacts, relationship notes and gentle follow-ups.',
} as const;
