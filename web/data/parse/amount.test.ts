import { describe, expect, it } from 'vitest';
import { formatAmount, formatNumber, parseAmount } from './amount';

describe('parseAmount', () => {
  it.each<[string | number, number]>([
    ['1.234,56', 123456],
    ['1,234.56', 123456],
    ['1234.56', 123456],
    ['1.234', 123400],
    ['10.000', 1000000],
    ['0.50', 50],
    ['0.5', 50],
    ['1,5', 150],
    [',5', 50],
    ['5,', 500],
    ['1.234.567,89', 123456789],
    ['1,234,567', 123456700],
    ['1.2.3', 12300],
    ['12 €', 1200],
    ['1\u00a0234,00 €', 123400],
    ['-12,5', -1250],
    ['\u221212,50', -1250],
    ['-0', 0],
    [12.345, 1235],
    [1.005, 101],
    [-3, -300],
    ['90071992547409,91', 9007199254740991],
  ])('%j is %i cents', (value, cents) => {
    expect(parseAmount(value)).toBe(cents);
  });

  it.each<string | number>([
    '0.234', '1,234', '', '-', ',', '€', '1.234,56,7', '12a', '1 2e3', '--5', '+5',
    '90071992547409,92', '999999999999999999999', Number.NaN, Infinity, 1e14,
  ])('%j is refused', (value) => {
    expect(parseAmount(value)).toBeUndefined();
  });
});

describe('formatAmount', () => {
  it.each<[number, Parameters<typeof formatAmount>[1], string]>([
    [123456, {}, '1.234,56 €'],
    [5, {}, '0,05 €'],
    [-5, {}, '\u22120,05 €'],
    [100000000, {}, '1.000.000,00 €'],
    [123456, { whole: true }, '1.234 €'],
    [123456, { noSymbol: true }, '1.234,56'],
    [100, { sign: true }, '+1,00 €'],
    [0, { sign: true }, '0,00 €'],
    [-100, { sign: true, noSymbol: true }, '\u22121,00'],
  ])('%i cents with %j is %j', (cents, options, text) => {
    expect(formatAmount(cents, options)).toBe(text);
  });

  it('reads back what it writes', () => {
    for (const cents of [0, 1, 99, 100, 123456, -987654321, Number.MAX_SAFE_INTEGER]) {
      expect(parseAmount(formatAmount(cents))).toBe(cents);
    }
  });
});

describe('formatNumber', () => {
  it.each<[number, number | undefined, string]>([
    [1000, undefined, '1.000'],
    [999, undefined, '999'],
    [1234567, undefined, '1.234.567'],
    [1234.5, 2, '1.234,50'],
    [-1500, undefined, '\u22121.500'],
  ])('%d with %s decimals is %j', (value, decimals, text) => {
    expect(formatNumber(value, decimals)).toBe(text);
  });
});
