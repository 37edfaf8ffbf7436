import { describe, expect, it } from 'vitest';
import { emptyDetails } from '../data/contact/details';
import { contactsCsv, neutraliseFormula } from './csv';

describe('contactsCsv', () => {
  it('writes the header, quotes every cell, doubles quotes and keeps note line breaks', () => {
    const csv = contactsCsv([
      { title: 'Ana "Nana" Novak', details: { ...emptyDetails(), email: 'ana@example.si', birthday: '1990-04-02' }, notes: 'Line one\nline two' },
      { title: null, details: emptyDetails(), notes: null },
    ]);
    expect(csv).toBe(
      '"Name","Email","Phone","Organisation","Group","Birthday","Last in touch","Follow up","Address","Tags","Notes"\r\n' +
        '"Ana ""Nana"" Novak","ana@example.si","","","","1990-04-02","","","","","Line one\nline two"\r\n' +
        '"","","","","","","","","","",""',
    );
  });

  it('writes only the header for no contacts, with no trailing line break', () => {
    expect(contactsCsv([])).not.toMatch(/\r\n$/);
  });
});

describe('neutraliseFormula', () => {
  it.each([
    ['=HYPERLINK("http://x")', `'=HYPERLINK("http://x")`],
    ['+SUM(A1:A2)', `'+SUM(A1:A2)`],
    ['-2+3', `'-2+3`],
    ['@cmd', `'@cmd`],
    ['\tTab', `'\tTab`],
    ['\rReturn', `'\rReturn`],
    ['+386 1 234 5678', '+386 1 234 5678'],
    ['+1 (555) 010-9999', '+1 (555) 010-9999'],
    ['-42', '-42'],
    ['Ana = friend', 'Ana = friend'],
    ['', ''],
  ])('%j → %j', (value, expected) => {
    expect(neutraliseFormula(value)).toBe(expected);
  });
});
