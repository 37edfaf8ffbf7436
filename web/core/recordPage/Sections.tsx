/** The sections features register for a record's type, in their order, each loaded on first use. */
import type { ComponentType } from 'preact';
import type { Rec } from '../../data/types';
import { ui } from '../registry';
import type { Section } from '../registry/ui';
import { lazyView } from '../ui/lazy';
import { state } from '../workspace/data';

const views = new Map<Section['load'], ComponentType<any>>();

function viewOf(section: Section): ComponentType<any> {
  let view = views.get(section.load);
  if (!view) views.set(section.load, (view = lazyView(section.load)));
  return view;
}

export function Sections({ record }: { record: Rec }) {
  const sections = ui.sectionsFor(record, state.value);
  return (
    <>
      {sections.map((section) => {
        const View = viewOf(section);
        return (
          <section key={section.key} class="record-section" data-section={section.key} aria-label={section.label}>
            <h2 class="record-section-title">{section.label}</h2>
            <View record={record} id={record.id} />
          </section>
        );
      })}
    </>
  );
}
