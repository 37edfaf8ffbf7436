// The vCard benchmarks' file: generated cards up to just under 1 MiB (or a given count).

export const MiB = 1_048_576;

function card(i: number): string {
  return [
    'BEGIN:VCARD', 'VERSION:3.0', `FN:Contact ${i} Žagar`, `N:Žagar;Contact ${i};;;`,
    `EMAIL;TYPE=INTERNET,HOME:contact${i}@example.com`, `TEL;TYPE=CELL:+386 31 ${String(i).padStart(6, '0')}`,
    `ORG:Company ${i % 97}`, 'TITLE:Engineer', `BDAY:19${String(50 + (i % 50))}-0${1 + (i % 9)}-1${i % 9}`,
    `ADR;TYPE=HOME:;;Main St ${i};Ljubljana;;1000;Slovenia`,
    `NOTE:Met at the conference in ${2000 + (i % 25)}\\, talked about boats and the weather.`,
    'CATEGORIES:friends,work', 'END:VCARD',
  ].join('\r\n');
}

/** Cards until the text is just under 1 MiB. */
export function fileOf(limitCards = Infinity): string {
  const cards: string[] = [];
  let size = 0;
  for (let i = 0; cards.length < limitCards; i++) {
    const next = card(i);
    if (size + next.length + 2 > MiB - 1024) break;
    cards.push(next);
    size += next.length + 2;
  }
  return `${cards.join('\r\n')}\r\n`;
}
