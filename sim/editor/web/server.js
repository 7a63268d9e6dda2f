// Requests to the editor that served this page: each carries the run's token, read from the
// page the server filled it into. A request that finds no editor fails with EditorLost.

export const TOKEN = document.querySelector('meta[name="velomark-token"]').content;

// No editor answered: it was stopped, or its window closed.
export class EditorLost extends Error {
  constructor() { super('the editor does not answer'); }
}

// body: JSON, or a Blob sent as it is with its type.
export async function send(path, body) {
  const options = {headers: {'X-Velomark-Token': TOKEN}};
  if (body instanceof Blob) {
    options.method = 'POST';
    options.headers['Content-Type'] = 'application/zip';
    options.body = body;
  } else if (body !== undefined) {
    options.method = 'POST';
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  try {
    return await fetch(path, options);
  } catch (error) {
    throw new EditorLost();
  }
}

// A JSON answer, its status in it.
export async function answerOf(response) {
  let answer;
  try {
    answer = await response.json();
  } catch (error) {
    answer = {error: 'the editor gave no answer (' + response.status + ')'};
  }
  answer.status = response.status;
  return answer;
}

export async function api(path, body) { return answerOf(await send(path, body)); }
