-- Saldo de cuenta corriente de la empresa en la entidad, recalculado con cada movimiento.
DROP TRIGGER IF EXISTS TrgAfterInsertCCEmpre;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertCCEmpre AFTER INSERT ON CCEmpre FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM CCEmpreInxSaldos AS S
             WHERE S.Id_Emp = NEW.Id_Empresa AND S.Id_Entidad = NEW.Id_Entidad) THEN
    UPDATE CCEmpreInxSaldos
       SET Clase = GetIdClaseEmpresa(NEW.Id_Empresa), Divisa = NEW.Divisa,
           Saldo = SumaSaldoTotalCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa), Estado = NEW.Estado
     WHERE Id_Emp = NEW.Id_Empresa AND Id_Entidad = NEW.Id_Entidad;
  ELSE
    -- Empresa creada antes que la entidad: sin esta fila su saldo no se vería nunca.
    INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado)
    VALUES (NEW.Id_Empresa, NEW.Id_Entidad, GetIdClaseEmpresa(NEW.Id_Empresa), NEW.Divisa,
            SumaSaldoTotalCCEmpre(NEW.Id_Entidad, NEW.Id_Empresa), NEW.Estado);
  END IF;
END$$
DELIMITER ;
