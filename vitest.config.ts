import { defineConfig } from 'vitest/config';

// Unit tests: node by default; component tests opt into happy-dom with a
// `// @vitest-environment happy-dom` docblock.
export default defineConfig({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  test: {
    include: ['web/**/*.test.ts', 'web/**/*.test.tsx', 'bench/**/*.test.ts', 'host/**/*.test.ts'],
    environment: 'node',
    // Dates are labelled in one fixed zone; running in another catches reads of the local zone.
    env: { TZ: 'America/New_York' },
  },
});
