-- La fila del saldo de la cuenta se toma (o se crea) antes de escribir el movimiento; el
-- disparador posterior le suma su importe. Ver routines/SaldosCCEmpre.sql.
DROP TRIGGER IF EXISTS TrgBeforeInsertCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgBeforeInsertCCEmpre BEFORE INSERT ON CCEmpre FOR EACH ROW
BEGIN
  CALL AsegurarSaldoCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa, NEW.Divisa);
END$$
DELIMITER ;
