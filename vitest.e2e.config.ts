import { defineConfig } from 'vitest/config';

// End-to-end tests drive real Chromium and the real host; they run one file at a time.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // A page on a busy machine can take more than a second to catch up; a poll waits on a condition, not a time.
    expect: { poll: { timeout: 10_000 } },
    fileParallelism: false,
  },
});
