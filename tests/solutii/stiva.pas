program stiva_simpla;
{ Numerele se adauga la sfarsitul unei liste, in ordinea tastarii. }
type
  PNod = ^Nod;
  Nod = record
    valoare: longint;
    urmator: PNod;
  end;

var
  prim, ultim, p: PNod;
  x: longint;
  gata: boolean;

begin
  prim := nil;
  ultim := nil;
  gata := false;
  write('iata primul element');
  while not gata and not seekeof do
  begin
    read(x);
    new(p);
    p^.valoare := x;
    p^.urmator := nil;
    if prim = nil then
      prim := p
    else
      ultim^.urmator := p;
    ultim := p;
    if x <= 0 then
      gata := true
    else
      write('baga un element');
  end;
  p := prim;
  while p <> nil do
  begin
    write(p^.valoare);
    p := p^.urmator;
  end;
  writeln;
end.
