import { position_label } from '../../shared/tables';

const ROLES = ['TOP', 'JUNGLE', 'MIDDLE', 'BOTTOM', 'UTILITY'] as const;

// "All roles" and the five positions of a role filter; `marked` gets a note.
export function RoleOptions({ marked, note = '' }: { marked?: string; note?: string }) {
  return (
    <>
      <option value="">All roles</option>
      {ROLES.map((role) => (
        <option key={role} value={role}>
          {position_label(role)}
          {role === marked && note}
        </option>
      ))}
    </>
  );
}

// "All champions" (0) and the champions offered, each with its own label.
export function ChampionOptions({ choices }: { choices: readonly { id: number; label: string }[] }) {
  return (
    <>
      <option value={0}>All champions</option>
      {choices.map((choice) => (
        <option key={choice.id} value={choice.id}>
          {choice.label}
        </option>
      ))}
    </>
  );
}
