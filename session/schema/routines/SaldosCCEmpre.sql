-- Saldo de cuenta corriente de una empresa en una entidad, llevado por los disparadores de
-- CCEmpre: cada movimiento suma su importe (un cambio, la diferencia). La fila del saldo se toma
-- primero (FOR UPDATE): los movimientos de una misma cuenta se encolan en ella, en el orden en que
-- llegan, en vez de leer la cuenta entera y cruzarse con los de otros puestos (volver a sumar
-- todos los movimientos en cada alta terminaba en abrazos mortales). El estado de la fila es el de
-- la cuenta: ningún movimiento lo cambia.
DELIMITER $$

DROP PROCEDURE IF EXISTS SumarSaldoCCEmpre$$
CREATE PROCEDURE SumarSaldoCCEmpre(IN IdEnt BIGINT, IN IdEmp BIGINT, IN Moneda CHAR(1),
                                   IN Importe DECIMAL(20,9))
  MODIFIES SQL DATA
BEGIN
  DECLARE vHay INT DEFAULT 0;
  SELECT COUNT(*) INTO vHay FROM CCEmpreInxSaldos AS S
   WHERE S.Id_Emp = IdEmp AND S.Id_Entidad = IdEnt FOR UPDATE;
  IF vHay > 0 THEN
    UPDATE CCEmpreInxSaldos
       SET Clase = GetIdClaseEmpresa(IdEmp), Divisa = Moneda, Saldo = IFNULL(Saldo, 0) + Importe
     WHERE Id_Emp = IdEmp AND Id_Entidad = IdEnt;
  ELSE
    -- Empresa creada antes que la entidad: sin esta fila su saldo no se vería nunca.
    INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo)
    VALUES (IdEmp, IdEnt, GetIdClaseEmpresa(IdEmp), Moneda, SumaSaldoTotalCCEmpre(IdEnt, IdEmp));
  END IF;
END$$

DELIMITER ;
