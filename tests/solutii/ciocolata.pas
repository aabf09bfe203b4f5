program ciocolata_drum;
{ Fiecare -1 porneste un drum; cu totalul 0, fiecare vecin -1 devine pasul 2. }
const
  DI: array[1..4] of longint = (-1, 1, 0, 0);
  DJ: array[1..4] of longint = (0, 0, 1, -1);

var
  f: text;
  a: array[1..20, 1..20] of longint;
  n, m, i, j, k, x, y: longint;
  total: int64;

procedure raporteaza(i1, j1, i2, j2: longint);
var
  r, c, v: longint;
begin
  for r := 1 to n do
  begin
    for c := 1 to m do
    begin
      v := 0;
      if (r = i1) and (c = j1) then
        v := 1
      else if (r = i2) and (c = j2) then
        v := 2;
      write(v: 4);
    end;
    writeln;
  end;
  write('(', i1, ',', j1, ')');
  if i2 > 0 then
    write('(', i2, ',', j2, ')');
end;

begin
  assign(f, 'ciocolata.in');
  reset(f);
  read(f, n, m);
  for i := 1 to n do
    for j := 1 to m do
      read(f, a[i, j]);
  close(f);
  for i := 1 to n do
    for j := 1 to m do
      if a[i, j] = -1 then
      begin
        a[i, j] := 1;
        total := 0;
        for x := 1 to n do
          for y := 1 to m do
            total := total + a[x, y];
        if total <> 0 then
          raporteaza(i, j, 0, 0)
        else
          for k := 1 to 4 do
          begin
            x := i + DI[k];
            y := j + DJ[k];
            if (x >= 1) and (x <= n) and (y >= 1) and (y <= m) then
              if a[x, y] = -1 then
              begin
                a[x, y] := 2;
                raporteaza(i, j, x, y);
                a[x, y] := 0;
              end;
          end;
        a[i, j] := 0;
      end;
end.
