unit u;
{ brace } (* star *) // line
begin s := 'it''s'; n := $1F + #13 + 1.5e3; end.
