program stiva_resturi;
{ Lista citita, apoi dupa fiecare x cate un x mod 10 pentru fiecare y de dupa el,
  cu y diferit de 0 si x mod y diferit de 1. }
type
  PNod = ^Nod;
  Nod = record
    valoare: int64;
    urmator: PNod;
  end;

var
  prim, ultim, p, q, nou, urm: PNod;
  x: int64;
  citite: longint;
  gata: boolean;

begin
  prim := nil;
  ultim := nil;
  citite := 0;
  gata := false;
  write('iata primul element ');
  while not gata and not seekeof do
  begin
    read(x);
    citite := citite + 1;
    new(p);
    p^.valoare := x;
    p^.urmator := nil;
    if prim = nil then
      prim := p
    else
      ultim^.urmator := p;
    ultim := p;
    if (citite > 1) and (x <= 0) then
      gata := true
    else
      write('baga un element ');
  end;
  p := prim;
  while p <> nil do
  begin
    write(p^.valoare, ' ');
    p := p^.urmator;
  end;
  writeln;
  { dupa fiecare element citit se pun cele noi, intre el si urmatorul citit }
  p := prim;
  while p <> nil do
  begin
    urm := p^.urmator;
    q := urm;
    while q <> nil do
    begin
      if (q^.valoare <> 0) and (p^.valoare mod q^.valoare <> 1) then
      begin
        new(nou);
        nou^.valoare := p^.valoare mod 10;
        nou^.urmator := p^.urmator;
        p^.urmator := nou;
      end;
      q := q^.urmator;
    end;
    p := urm;
  end;
  p := prim;
  while p <> nil do
  begin
    write(p^.valoare, ' ');
    p := p^.urmator;
  end;
  writeln;
end.
