// The bytes of the base64 text the editor sends (a file to download, the settings file as loaded).
export function bytesOfBase64(text) {
  return Uint8Array.from(atob(text || ''), (c) => c.charCodeAt(0));
}
