program imagine_zone;
{ Fiecare punct nevizitat porneste o zona noua, umpluta recursiv. }
var
  f, g: text;
  a: array[1..49, 1..49] of longint;
  vizitat: array[1..49, 1..49] of boolean;
  n, m, i, j, zone: longint;

procedure umple(i, j: longint);
var
  x, y: longint;
begin
  vizitat[i, j] := true;
  for x := i - 1 to i + 1 do
    for y := j - 1 to j + 1 do
      if (x >= 1) and (x <= n) and (y >= 1) and (y <= m) then
        if (a[x, y] = 1) and not vizitat[x, y] then
          umple(x, y);
end;

begin
  assign(f, 'imagine.in');
  reset(f);
  read(f, n, m);
  for i := 1 to n do
    for j := 1 to m do
    begin
      read(f, a[i, j]);
      vizitat[i, j] := false;
    end;
  close(f);
  zone := 0;
  for i := 1 to n do
    for j := 1 to m do
      if (a[i, j] = 1) and not vizitat[i, j] then
      begin
        zone := zone + 1;
        umple(i, j);
      end;
  assign(g, 'imagine.out');
  rewrite(g);
  writeln(g, zone);
  close(g);
end.
