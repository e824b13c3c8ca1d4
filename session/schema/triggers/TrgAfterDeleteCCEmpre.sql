-- Un movimiento borrado deja de sumar en el saldo de su empresa en la entidad en el mismo momento
-- (anulados, 3, y eliminados, 22, ya no sumaban). Ver routines/SaldosCCEmpre.sql.
DROP TRIGGER IF EXISTS TrgAfterDeleteCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgAfterDeleteCCEmpre AFTER DELETE ON CCEmpre FOR EACH ROW
BEGIN
  IF IFNULL(OLD.Estado NOT IN (3, 22), FALSE) AND IFNULL(OLD.Importe, 0) <> 0 THEN
    CALL SumarSaldoCCEmpre(OLD.Id_Entidad, OLD.Id_Empresa, NULL, -OLD.Importe);
  END IF;
END$$
DELIMITER ;
