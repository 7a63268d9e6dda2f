// The one path every failed request of the page takes: an editor that does not answer is lost
// (connection.js), an answer that refuses is told in its words, with the file it offers to
// download; anything else is told as the page's own failure. Actions run through act(), and an
// answer that is not a success goes on here through ok().
import {bytesOfBase64} from './base64.js';
import {editorLost} from './connection.js';
import {EditorLost} from './server.js';
import {downloadLink, setStatus} from './status.js';

export class Refused extends Error {
  constructor(answer, prefix, downloadWords) {
    super(answer.error);
    this.answer = answer;
    this.prefix = prefix;
    this.downloadWords = downloadWords;
  }
}

// The answer when it is a success; else Refused: its words after the prefix, and the file it
// offers, if any, to download under the words given.
export function ok(answer, prefix = '', downloadWords = 'Download') {
  if (answer.status === 200) return answer;
  throw new Refused(answer, prefix, downloadWords);
}

// A file an answer offers (base64 with its name) as the status line's download.
export function offeredDownload(download, words, type = 'application/octet-stream') {
  return downloadLink(new Blob([bytesOfBase64(download.base64)], {type}), download.name, words);
}

export function failed(error) {
  if (error instanceof EditorLost) {
    editorLost();
    return;
  }
  if (error instanceof Refused) {
    const {answer, prefix, downloadWords} = error;
    const words = answer.error || 'the editor refused (' + answer.status + ')';
    setStatus(prefix + words, true,
              answer.download ? [offeredDownload(answer.download, downloadWords)] : []);
    return;
  }
  setStatus('the page failed: ' + error, true);
}

// The action, its failure (thrown or refused) told by failed.
export const act = (action) => (...args) => {
  Promise.resolve().then(() => action(...args)).catch(failed);
};
