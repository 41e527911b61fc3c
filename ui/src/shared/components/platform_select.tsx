import { PLATFORMS } from '../tables';

interface PlatformSelectProps {
  value: string;
  onChange: (platform: string) => void;
  className?: string;
}

// The labelled "Server" selector over the platform table.
export function PlatformSelect({ value, onChange, className }: PlatformSelectProps) {
  return (
    <label className={className}>
      Server
      <select value={value} onChange={(event) => onChange(event.target.value)}>
        {PLATFORMS.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    </label>
  );
}
