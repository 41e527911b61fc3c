import { useState } from 'react';

interface IconProps {
  src: string | null;
  size: number;
  title?: string;
  className?: string;
}

// A square game image. It loads lazily; a failed image is hidden but keeps its
// place, and without an address an empty box of the same size stands in, so
// rows of icons never shift.
export function Icon({ src, size, title, className }: IconProps) {
  const [failed, setFailed] = useState<string | null>(null);
  const classes = className ? `icon ${className}` : 'icon';
  if (src === null) {
    return <span className={classes} title={title} style={{ width: size, height: size }} />;
  }
  return (
    <img
      className={classes}
      src={src}
      width={size}
      height={size}
      title={title}
      alt={title ?? ''}
      loading="lazy"
      decoding="async"
      style={failed === src ? { visibility: 'hidden' } : undefined}
      onError={() => setFailed(src)}
    />
  );
}
