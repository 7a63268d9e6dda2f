// Building the page's elements: one call makes an element with its properties, attributes and
// children, so that no module spells out createElement, className and append line by line.

export const $ = (selector) => document.querySelector(selector);

// make('input', {type: 'text', className: 'channel', dataset: {key}}, child, ...): properties
// are set as properties, except "dataset" and "style" (merged into the element's own) and
// "attributes" (set with setAttribute, for names with no property such as aria-label).
export function make(tag, properties = {}, ...children) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(properties)) {
    if (name === 'dataset' || name === 'style') Object.assign(element[name], value);
    else if (name === 'attributes') {
      for (const [attribute, text] of Object.entries(value)) element.setAttribute(attribute, text);
    } else element[name] = value;
  }
  element.append(...children);
  return element;
}
