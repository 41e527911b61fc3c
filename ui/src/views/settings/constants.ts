// The service's default addresses, as the back end's configuration holds
// them: the server's base address and the web host of share links.
export const DEFAULT_SERVER_URL = 'https://api.tarnwick.gg';
export const SHARE_WEB_HOST = 'tarnwick.gg';
