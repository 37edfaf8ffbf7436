// The workspace document on its way into and out of an envelope.

import type { VaultDocument } from '../data/types';
import { decryptText, encryptText, type VaultEnvelope, type VaultKey } from './envelope';

/** The document rules the vault applies; supplied by the data layer. */
export interface DocumentRules {
  newDocument(): VaultDocument;
  /** Throws with the check's message when the document is not sound. */
  checkDocument(document: VaultDocument): void;
  /** Checks, cleans and (for the older layout) converts a decrypted document. */
  loadDocument(raw: unknown, kind: string): VaultDocument;
  /**
   * What loadDocument would give for a loaded document with stored commit deltas
   * applied, checking only what they changed; null when it cannot tell that way.
   */
  loadChanges?(before: VaultDocument, deltas: readonly unknown[]): VaultDocument | null;
}

export interface Opened {
  document: VaultDocument;
  /** The decrypted document was of the older layout, so its envelope is kept once. */
  legacy: boolean;
}

/** Checks the document, then encrypts its JSON text; an unsound document is never encrypted. */
export async function encryptDocument(
  document: VaultDocument,
  key: VaultKey,
  kind: string,
  rules: DocumentRules,
): Promise<VaultEnvelope> {
  rules.checkDocument(document);
  return encryptText(JSON.stringify(document), key, kind);
}

export async function decryptDocument(
  envelope: VaultEnvelope,
  key: CryptoKey,
  kind: string,
  rules: DocumentRules,
): Promise<Opened> {
  const raw: unknown = JSON.parse(await decryptText(envelope, key));
  const legacy = !(typeof raw === 'object' && raw !== null && (raw as { version?: unknown }).version === 2);
  return { document: rules.loadDocument(raw, kind), legacy };
}
