/** The page's two registries, filled once while the main module loads. */
import { FeatureRegistry } from './features';
import { UiRegistry } from './ui';

export const features = new FeatureRegistry();
export const ui = new UiRegistry();
