program lista_inversa;
{ Fiecare numar citit se pune la inceputul unei liste simplu inlantuite. }
type
  PNod = ^Nod;
  Nod = record
    valoare: longint;
    urmator: PNod;
  end;

var
  cap, p: PNod;
  x: longint;

begin
  cap := nil;
  read(x);
  while x > 0 do
  begin
    new(p);
    p^.valoare := x;
    p^.urmator := cap;
    cap := p;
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
