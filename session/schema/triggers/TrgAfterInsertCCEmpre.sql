-- Saldo de cuenta corriente de la empresa en la entidad: el movimiento suma su importe
-- (anulados, 3, y eliminados, 22, no suman). Ver routines/SaldosCCEmpre.sql.
DROP TRIGGER IF EXISTS TrgAfterInsertCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertCCEmpre AFTER INSERT ON CCEmpre FOR EACH ROW
BEGIN
  CALL SumarSaldoCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa, NEW.Divisa,
    IF(IFNULL(NEW.Estado NOT IN (3, 22), FALSE), IFNULL(NEW.Importe, 0), 0));
END$$
DELIMITER ;
