import type { StaticData } from '../../api/types';
import { image_url } from '../image_url';
import { Icon } from './icon';

interface ItemRowProps {
  sd: StaticData;
  items: readonly number[];
  size?: number;
}

// The icons of a list of items in their order; item 0 (an empty slot) keeps
// an empty box.
export function ItemRow({ sd, items, size = 22 }: ItemRowProps) {
  return (
    <span className="item-row">
      {items.map((itemId, slot) => (
        <Icon key={slot} src={image_url.item(sd, itemId)} size={size} title={sd.items[String(itemId)]} />
      ))}
    </span>
  );
}
