program lista_inversa;
{ Fiecare numar se pune la inceput, dar lista se parcurge de la cap la fiecare citire: O(n^2). }
type
  PNod = ^Nod;
  Nod = record
    valoare: longint;
    urmator: PNod;
  end;

var
  cap, p, q: PNod;
  x, n: longint;

begin
  cap := nil;
  n := 0;
  read(x);
  while x > 0 do
  begin
    new(p);
    p^.valoare := x;
    p^.urmator := cap;
    cap := p;
    n := n + 1;
    q := cap;
    while q^.urmator <> nil do
      q := q^.urmator;
    read(x);
  end;
  p := cap;
  while p <> nil do
  begin
    write(p^.valoare, ' ');
    p := p^.urmator;
  end;
  writeln;
end.
