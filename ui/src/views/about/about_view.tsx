import { Logo } from '../../frame/logo';
import { format_version } from '../../shared/format';

// The page's own version: the About tab names the build it belongs to.
export const PAGE_VERSION = __TARNWICK_VERSION__;

export default function AboutView() {
  return (
    <div className="view narrow about" data-view="about">
      <Logo height={72} />
      <p>A lightweight League of Legends companion. {format_version(PAGE_VERSION)}.</p>
      <p className="muted">
        No ads, no tracking, no telemetry. Riot Games data comes through the Tarnwick server (which holds the Riot API
        key); champion builds come from op.gg, images from Riot's Data Dragon, and live info from the League client on
        this PC.
      </p>
      <h2>Privacy</h2>
      <p className="small">
        Signing in with Discord shares only your Discord user ID, username and avatar: no e-mail, no server list. The
        Tarnwick server stores those, the Riot ID you enter, your account status and simple usage counts (requests per
        week, last active). Your session lives in your desktop keyring on this PC. Nothing is sold or shared, and there
        are no ads or tracking. Ask the Tarnwick admin and your account and its data are deleted.
      </p>
      <p className="small">
        For Performance → Progress: when your own profile loads and your Solo/Duo or Flex rank has changed, the server
        records tier, division, LP, wins, losses and the time on your account, so the rank chart is the same here and on
        the Tarnwick web app. Compare is off by default: only with "Let other Tarnwick users find me in Compare" turned
        on do other approved users see your Riot ID and Discord name in their Friends list. Nothing else is shared, and
        turning it off removes you at once.
      </p>
      <p className="small muted">The Inter typeface is used under the SIL Open Font License 1.1.</p>
      <hr />
      <p className="small muted">
        Tarnwick isn't endorsed by Riot Games and doesn't reflect the views or opinions of Riot Games or anyone
        officially involved in producing or managing Riot Games properties. Riot Games, and all associated properties
        are trademarks or registered trademarks of Riot Games, Inc.
      </p>
    </div>
  );
}
