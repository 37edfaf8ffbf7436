// The page for plain-browser tests, served by the real host on loopback.
export { serveApp as serveDist, type Served } from './host';
