import { useState } from 'react';

export type ArtworkState = 'loading' | 'ok' | 'failed';

interface ArtworkProps {
  src: string | null;
  className?: string;
  alt?: string;
  eager?: boolean;
}

// A frame for banners, splash, loading and tile art and ranked emblems. A
// failed image is removed so that the frame's own background shows instead.
export function Artwork({ src, className, alt = '', eager = false }: ArtworkProps) {
  const [loaded, setLoaded] = useState<string | null>(null);
  const [failed, setFailed] = useState<string | null>(null);
  const state: ArtworkState =
    src === null || failed === src ? 'failed' : loaded === src ? 'ok' : 'loading';
  return (
    <div className={className ? `artwork ${className}` : 'artwork'} data-state={state}>
      {src !== null && state !== 'failed' && (
        <img
          src={src}
          alt={alt}
          loading={eager ? 'eager' : 'lazy'}
          decoding="async"
          onLoad={() => setLoaded(src)}
          onError={() => setFailed(src)}
        />
      )}
    </div>
  );
}
