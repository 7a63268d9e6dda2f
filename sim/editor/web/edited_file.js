// The edited settings file made by the page itself, for when the editor no longer answers: the
// file's bytes as loaded with each edited value put where the editor said it goes
// (sim/editor/settings_document.h, ValuePlace), byte for byte what the editor would save. Values
// are set in the order the editor sets them (by name), so keys added at one place, or in one new
// section, come out in the editor's order.
import {bytesOfBase64} from './base64.js';
import * as state from './state.js';

export function editedFile() {
  const {base64, places} = state.file();
  const bytes = bytesOfBase64(base64);
  const loaded = state.loadedValues();
  const edits = state.edits()
      .filter(([key, text]) => places[key] && (text !== '' || key in loaded))
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  // The text inserted at each place, and how much it replaces.
  const at = new Map();
  const headers = new Set();
  for (const [key, text] of edits) {
    const place = places[key];
    const here = at.get(place.at) || {length: place.length, text: ''};
    if (place.newSection && !headers.has(place.newSection)) {
      headers.add(place.newSection);
      here.text += place.newSection;
    }
    here.text += place.before + text + place.after;
    at.set(place.at, here);
  }
  const encoder = new TextEncoder();
  const parts = [];
  let end = bytes.length;
  for (const offset of [...at.keys()].sort((a, b) => b - a)) {
    const {length, text} = at.get(offset);
    parts.unshift(encoder.encode(text), bytes.subarray(offset + length, end));
    end = offset;
  }
  parts.unshift(bytes.subarray(0, end));
  return new Blob(parts, {type: 'application/octet-stream'});
}
