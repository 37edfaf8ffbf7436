import { render } from 'preact';

// Placeholder root until the workspace shell mounts here.
function App() {
  return <main>Opening contact window…</main>;
}

const root = document.getElementById('app');
if (root) render(<App />, root);
