-- Al cambiar un movimiento (importe, estado) se recalcula el saldo de la empresa en la entidad.
DROP TRIGGER IF EXISTS TrgAfterUpdateCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgAfterUpdateCCEmpre AFTER UPDATE ON CCEmpre FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM CCEmpreInxSaldos AS S
             WHERE S.Id_Emp = NEW.Id_Empresa AND S.Id_Entidad = NEW.Id_Entidad) THEN
    UPDATE CCEmpreInxSaldos
       SET Divisa = NEW.Divisa, Saldo = SumaSaldoTotalCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa),
           Estado = NEW.Estado
     WHERE Id_Emp = NEW.Id_Empresa AND Id_Entidad = NEW.Id_Entidad;
  ELSE
    INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado)
    VALUES (NEW.Id_Empresa, NEW.Id_Entidad, GetIdClaseEmpresa(NEW.Id_Empresa), NEW.Divisa,
            SumaSaldoTotalCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa), NEW.Estado);
  END IF;
  -- Un movimiento pasado a otra empresa o entidad también cambia el saldo de la anterior.
  IF NOT (OLD.Id_Empresa <=> NEW.Id_Empresa) OR NOT (OLD.Id_Entidad <=> NEW.Id_Entidad) THEN
    UPDATE CCEmpreInxSaldos
       SET Saldo = SumaSaldoTotalCCEmpre(OLD.Id_Entidad, OLD.Id_Empresa)
     WHERE Id_Emp = OLD.Id_Empresa AND Id_Entidad = OLD.Id_Entidad;
  END IF;
END$$
DELIMITER ;
