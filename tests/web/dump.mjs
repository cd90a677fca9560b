// Reading the game's dump (the sim's, or the page's casebook.dump()) in the page's tests.
import assert from 'node:assert/strict';

// The node of that name; fails when the dump has none.
export function node(dump, name) {
  const n = dump.nodes.find((x) => x.name === name);
  assert.ok(n, `no node ${name} in ${dump.scene}`);
  return n;
}

// A whole design point inside the item's box that no other item's box holds.
export const items = ['clue_sprite_1', 'clue_sprite_2', 'clue_sprite_3', 'clue_sprite_4', 'evidence_sprite'];
export function itemSpot(dump, item) {
  const boxes = items.map((name) => node(dump, name).box);
  const holds = (b, x, y) => x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
  const own = boxes[item];
  for (let ring = 0; ring <= 4; ++ring)
    for (let i = -ring; i <= ring; ++i)
      for (let j = -ring; j <= ring; ++j) {
        const x = Math.round((own[0] + own[2]) / 2 + (i * (own[2] - own[0])) / 10);
        const y = Math.round((own[1] + own[3]) / 2 + (j * (own[3] - own[1])) / 10);
        if (holds(own, x, y) && boxes.every((b, k) => k === item || !holds(b, x, y))) return [x, y];
      }
  throw new Error(`${items[item]} has no point of its own`);
}
