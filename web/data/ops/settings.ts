// The settings record: business details, payment and tax options, categories
// and the reminder notification setting, one path at a time.

import { SETTINGS_ID } from '../records/settings';
import type { SettingsRec } from '../types';
import { defineOp, NOTHING, OpError } from './types';

const TEXT_PATHS = [
  'business.name', 'business.owner', 'business.address', 'business.email', 'business.phone', 'business.iban',
  'business.bic', 'business.taxNo', 'business.regNo', 'vatNote', 'touristTaxPayment.recipient',
  'touristTaxPayment.iban', 'touristTaxPayment.reference', 'touristTaxPayment.purpose',
];
const NUMBER_PATHS = ['paymentTerms', 'ddv.threshold'];
const BOOLEAN_PATHS = ['ddv.countRent', 'reminders.lockScreenSafe'];
const PATHS = new Set([...TEXT_PATHS, ...NUMBER_PATHS, ...BOOLEAN_PATHS, 'templates', 'categories']);

/** The value a path stores, or the refusal. */
function coerce(path: string, value: unknown): unknown {
  if (NUMBER_PATHS.includes(path)) {
    const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
    if (typeof n !== 'number' || !Number.isFinite(n) || n < 0) throw new OpError('invalid', 'Enter a number', 'value');
    const rounded = Math.round(n);
    if (!Number.isSafeInteger(rounded)) throw new OpError('invalid', 'Enter a number', 'value');
    return rounded;
  }
  if (BOOLEAN_PATHS.includes(path)) return value === true || value === 'true';
  if (path === 'categories') {
    if (!Array.isArray(value) || value.some((name) => typeof name !== 'string' || name.trim() === '')) {
      throw new OpError('invalid', 'Categories are names', 'value');
    }
    return [...new Set(value.map((name: string) => name.trim()))];
  }
  if (path === 'templates') {
    if (!Array.isArray(value)) throw new OpError('invalid', 'Templates are a list', 'value');
    return value;
  }
  // Texts: nothing typed stores the empty text; numbers typed into a text field keep their digits.
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  throw new OpError('invalid', 'Enter a text', 'value');
}

export const settingsSet = defineOp<{ path: string; field: string; value: unknown }>({
  name: 'settings.set', label: 'Change settings', mode: 'online', undoable: true, bulk: false, ids: [],
  protected: true,
  check(ctx, args) {
    const path = typeof args.path === 'string' ? args.path : '';
    if (!PATHS.has(path)) throw new OpError('invalid', path.trim() ? `Unknown setting ${path}` : 'Unknown setting', 'path');
    const settings = ctx.must(SETTINGS_ID, 'settings');
    const value = coerce(path, args.value);
    const [top, inner] = path.split('.') as [keyof SettingsRec & string, string | undefined];
    const current = settings[top];
    let next: unknown = value;
    if (inner !== undefined) {
      const group = typeof current === 'object' && current !== null && !Array.isArray(current) ? current : {};
      if ((group as Record<string, unknown>)[inner] === value) return NOTHING;
      next = { ...group, [inner]: value };
    }
    return { path, field: top, value: next };
  },
  exec(ctx, { path, field, value }) {
    ctx.patch(SETTINGS_ID, { [field]: value });
    ctx.log('settings', SETTINGS_ID, `Changed ${path}`);
  },
});
