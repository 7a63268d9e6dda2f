// Requests to the editor that served this page: each carries the run's token, read from the
// page the server filled it into.

export const TOKEN = document.querySelector('meta[name="velomark-token"]').content;

export function send(path, body) {
  const options = {headers: {'X-Velomark-Token': TOKEN}};
  if (body !== undefined) {
    options.method = 'POST';
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  return fetch(path, options);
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
