// Fixed names of the stored vault. Changing any of these makes every existing
// vault and backup unreadable, so they live here and nowhere else.

/** The edition key: part of the database name, the envelope and its additional data. */
export const EDITION_KIND = 'rovivi';

export const DB_NAME = `kesto-people-v1`;
export const DB_VERSION = 1;
export const STORE = 'vault';

export const KEY_CURRENT = 'current';
export const KEY_DEVICE_ACCESS = 'device-access';
/** Present when the system keyring keeps the secret the vault's key comes from. */
export const KEY_KEYRING = 'device-keyring';
export const KEY_LEGACY = 'before-zumo-extraction';

/** The Web Lock that windows of one session hold around every read-modify-write. */
export const WRITE_LOCK = 'kesto-people-vault-write';

export const KDF = 'PBKDF2-SHA256';
export const ITERATIONS = 600_000;

/** Format tag bound into every envelope's additional data. Never change it. */
export const FORMAT_TAG = 'brem:v1';

/** Limits of the stored forms. */
export const MAX_ENVELOPE_CHARS = 100_663_296; // 96 MiB
export const MAX_PLAINTEXT_BYTES = 67_108_864; // 64 MiB
export const MIN_PASSPHRASE = 14;
export const MAX_PASSPHRASE = 1024;
