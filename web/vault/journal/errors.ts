// Messages of the journal layout, where they differ from the envelope store's.

/** Every fault found while opening: a wrong key, tampering, or a missing part. */
export const UNREADABLE_VAULT = 'Could not unlock. Check your passphrase or restore a valid backup.';

/** Another window deleted the vault while this one was open. */
export const VAULT_GONE = 'The vault is no longer available';
