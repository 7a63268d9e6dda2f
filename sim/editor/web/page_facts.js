// What the page knows of the plug-in beyond the settings: its canvas, its widgets and the keys a
// widget's corner handle sizes, and the game's radar as the outline shows it.

export const CANVAS_WIDTH = 640;
export const CANVAS_HEIGHT = 448;
export const WIDGETS = ['RadarBar', 'Money', 'Ammo', 'Crosshair', 'Star'];
export const SIZE_KEYS = {
  RadarBar: ['fWidth', 'fHeight'],
  Money: ['fLetterWidth', 'fLetterHeight'],
  Ammo: ['fLetterWidth', 'fLetterHeight'],
  Crosshair: ['fWidth', 'fHeight'],
  Star: ['fWidth', 'fHeight'],
};
// The game's radar in canvas units: its size, and its top edge measured up from the bottom by
// [Radar] fY. An approximation: the game draws it, not the plug-in.
export const RADAR_SIZE = [94, 76];
