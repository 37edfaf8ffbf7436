// The todos benchmark inside a real Chromium page (bundled by bench/todos.ts).

import { measureTodos } from './todos.scenario';

declare global {
  interface Window {
    runTodosBench(): ReturnType<typeof measureTodos>;
  }
}

window.runTodosBench = () => measureTodos(() => performance.now());
