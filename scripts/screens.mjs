// Plays the simulator to the screens worth looking at after a change to the pack and writes
// each as a PNG: case 1's room, a later room, case 4's evidence and match screens, case 9's
// four photos and the jigsaw boards of cases 15 and 20.
//
//   node scripts/screens.mjs [DIR] [SIM]   (default: build/screens, build/hosts/sim/casebook-sim)
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {itemSpot, runSim} from '../tests/web/against_sim.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] || path.join(root, 'build/screens'));
const sim = path.resolve(process.argv[3] || path.join(root, 'build/hosts/sim/casebook-sim'));
fs.mkdirSync(dir, {recursive: true});

const centre = [512, 384];
const leftCard = [250, 384];
const camera = [754, 355];

// Case n from its card, the earlier case solved; the case has run 0.1 s.
function open(n) {
  const steps = n > 1 ? [{flag: [n - 1, 2]}] : [];
  steps.push({tap: [696, 323], wait: 0.1});
  for (let page = 1; page < n; ++page) steps.push({tap: [950, 384]});
  return steps.concat({tap: centre, wait: 0.1, dump: 'open'});
}

// Case n's five items found from 1 s on, a second apart; at 9 s the evidence is touched.
function toChoice(n) {
  const layout = runSim(sim, open(n), dir).at(-1);
  const steps = open(n).concat({wait: 0.9});
  for (let item = 0; item < 5; ++item) steps.push({tap: itemSpot(layout, item), wait: 1});
  return steps.concat({wait: 3}, {tap: centre, wait: 0.5});
}

runSim(sim, [...open(1), {wait: 1, shot: 'case-1-room'}], dir);
runSim(sim, [...open(12), {wait: 1, shot: 'case-12-room'}], dir);
runSim(sim, [...toChoice(4), {shot: 'case-4-evidence'}, {tap: leftCard, wait: 1.5, shot: 'case-4-match'}], dir);
const presses = [1, 2, 3, 4].map((k) => ({tap: camera, wait: 1, shot: `case-9-photo-${k}`}));
runSim(sim, [...toChoice(9), {wait: 0.5}, ...presses], dir);
// Case 15's board comes with the evidence; case 20's once the culprit's card is picked.
runSim(sim, [...toChoice(15), {wait: 1, shot: 'case-15-board'}], dir);
runSim(sim, [...toChoice(20), {tap: leftCard, wait: 1.5, shot: 'case-20-board'}], dir);
console.log(`screens.mjs: ${fs.readdirSync(dir).filter((f) => f.endsWith('.png')).length} pictures in ${dir}`);
