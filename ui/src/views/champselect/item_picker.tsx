import { useState } from 'react';

import type { StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { type SearchItem, search_items } from './rune_editor';

interface ItemPickerProps {
  sd: StaticData;
  label: string;
  limit: number;
  ids: number[];
  items: readonly SearchItem[];
  onChange: (ids: number[]) => void;
}

// One list of a preset's items: chips that remove themselves on a click and,
// below the limit, a search that adds the item clicked.
export function ItemPicker({ sd, label, limit, ids, items, onChange }: ItemPickerProps) {
  const [text, setText] = useState('');
  const found = search_items(items, text);
  const name = (id: number) => sd.items[String(id)] ?? `Item ${id}`;
  return (
    <div className="item-picker" role="group" aria-label={label}>
      <div className="item-picker-head">
        <span>{label}</span>
        <span className="muted">
          {ids.length}/{limit}
        </span>
      </div>
      <div className="item-chips">
        {ids.map((id, index) => (
          <button
            key={`${id}:${index}`}
            type="button"
            className="item-chip"
            title={`Remove ${name(id)}`}
            aria-label={`Remove ${name(id)}`}
            onClick={() => onChange(ids.filter((_, n) => n !== index))}
          >
            <Icon src={image_url.item(sd, id)} size={22} />
          </button>
        ))}
      </div>
      {ids.length < limit && (
        <div className="item-search">
          <input type="search" placeholder="Add item…" aria-label={`Add ${label.toLowerCase()} item`} value={text} onChange={(event) => setText(event.target.value)} />
          {found.length > 0 && (
            <ul className="item-results">
              {found.map((item) => (
                <li key={item.id}>
                  <button
                    type="button"
                    onClick={() => {
                      onChange([...ids, item.id]);
                      setText('');
                    }}
                  >
                    <Icon src={image_url.item(sd, item.id)} size={18} /> {item.name}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
