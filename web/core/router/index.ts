/** The page's one router. */
import { Router } from './router';

export const router = new Router(window);
export type { Location, Route } from './route';
