-- Al cambiar un movimiento el saldo de la empresa en la entidad cambia en la diferencia entre lo
-- que sumaba antes y lo que suma ahora (anulados, 3, y eliminados, 22, no suman); uno pasado a
-- otra empresa o entidad deja de sumar en la anterior. Un cambio que no mueve importes (el número
-- o el concepto que escribe la numeración) no toca la fila del saldo. Ver
-- routines/SaldosCCEmpre.sql.
DROP TRIGGER IF EXISTS TrgAfterUpdateCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgAfterUpdateCCEmpre AFTER UPDATE ON CCEmpre FOR EACH ROW
BEGIN
  DECLARE vAntes DECIMAL(20,9) DEFAULT 0;
  DECLARE vAhora DECIMAL(20,9) DEFAULT 0;
  SET vAntes = IF(IFNULL(OLD.Estado NOT IN (3, 22), FALSE), IFNULL(OLD.Importe, 0), 0);
  SET vAhora = IF(IFNULL(NEW.Estado NOT IN (3, 22), FALSE), IFNULL(NEW.Importe, 0), 0);
  IF NOT (OLD.Id_Empresa <=> NEW.Id_Empresa) OR NOT (OLD.Id_Entidad <=> NEW.Id_Entidad) THEN
    IF vAntes <> 0 THEN
      CALL SumarSaldoCCEmpre(OLD.Id_Entidad, OLD.Id_Empresa, NULL, -vAntes);
    END IF;
    CALL SumarSaldoCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa, NEW.Divisa, vAhora);
  ELSEIF vAntes <> vAhora OR NOT (OLD.Divisa <=> NEW.Divisa) THEN
    CALL SumarSaldoCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa, NEW.Divisa, vAhora - vAntes);
  END IF;
END$$
DELIMITER ;
