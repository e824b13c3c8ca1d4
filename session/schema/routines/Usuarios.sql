-- Escritura de usuarios, contraseñas, permisos y acciones. La cuenta de conexión compartida solo
-- puede leer esas tablas: estas rutinas las escriben con los derechos de quien las creó, después
-- de comprobar a quien llama. Administra usuarios quien prueba la contraseña de un usuario activo
-- de perfil 1 con el permiso 24, o una sesión con una cuenta del servidor que ya puede modificar
-- Usuarios (supervisor, técnico, administrador). Para cambiar la propia contraseña basta la
-- actual. La prueba de una contraseña es el resumen PBKDF2 que calcula el programa (64 cifras
-- hexadecimales); la tabla guarda solo su SHA-256, así que leerla no permite fabricarla.
DELIMITER $$

DROP FUNCTION IF EXISTS UsrCuentaConDerechos$$
CREATE FUNCTION UsrCuentaConDerechos()
  RETURNS BOOLEAN
  READS SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Cuenta VARCHAR(128) CHARACTER SET utf8mb3 COLLATE utf8mb3_bin
    DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  RETURN EXISTS (SELECT 1 FROM mysql.user AS M WHERE M.User = Cuenta AND M.Update_priv = 'Y')
      OR EXISTS (SELECT 1 FROM mysql.db AS M
                 WHERE M.User = Cuenta AND DATABASE() LIKE M.Db AND M.Update_priv = 'Y')
      OR EXISTS (SELECT 1 FROM mysql.tables_priv AS M
                 WHERE M.User = Cuenta AND M.Db = DATABASE() AND LOWER(M.Table_name) = 'usuarios'
                   AND FIND_IN_SET('Update', M.Table_priv) > 0);
END$$

DROP FUNCTION IF EXISTS UsrPruebaValida$$
CREATE FUNCTION UsrPruebaValida(IdUsr INT, Prueba VARCHAR(128))
  RETURNS BOOLEAN
  READS SQL DATA
  SQL SECURITY DEFINER
BEGIN
  IF Prueba IS NULL OR NOT (Prueba REGEXP '^[0-9a-fA-F]{64}$') THEN
    RETURN FALSE;
  END IF;
  RETURN EXISTS (SELECT 1 FROM Usuarios AS U
                 WHERE U.Id_Usuario = IdUsr AND U.Estado = 20
                   AND U.PassW LIKE '$pbkdf2-sha256v$%'
                   AND SUBSTRING_INDEX(U.PassW, '$', -1) = SHA2(UNHEX(Prueba), 256));
END$$

DROP FUNCTION IF EXISTS UsrAdministra$$
CREATE FUNCTION UsrAdministra(IdAdm INT, Prueba VARCHAR(128))
  RETURNS BOOLEAN
  READS SQL DATA
  SQL SECURITY DEFINER
BEGIN
  RETURN UsrCuentaConDerechos()
      OR (UsrPruebaValida(IdAdm, Prueba)
          AND EXISTS (SELECT 1 FROM Usuarios AS U
                      WHERE U.Id_Usuario = IdAdm AND U.Id_Perfil = 1 AND U.Estado = 20)
          AND EXISTS (SELECT 1 FROM UsuariosPermisos AS P
                      WHERE P.Id_Usuario = IdAdm AND P.Id_Permiso = 24 AND P.Estado = 20));
END$$

DROP PROCEDURE IF EXISTS UsrAutorizar$$
CREATE PROCEDURE UsrAutorizar(IN IdAdm INT, IN Prueba VARCHAR(128))
  READS SQL DATA
  SQL SECURITY DEFINER
BEGIN
  IF NOT UsrAdministra(IdAdm, Prueba) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'Operación no autorizada: se necesita la contraseña de un administrador de usuarios.';
  END IF;
END$$

-- Solo resúmenes: ninguna contraseña se guarda en claro.
DROP PROCEDURE IF EXISTS UsrValidarResumen$$
CREATE PROCEDURE UsrValidarResumen(IN pPassW VARCHAR(128))
  NO SQL
  SQL SECURITY DEFINER
BEGIN
  IF pPassW IS NULL OR pPassW NOT LIKE '$pbkdf2-sha256v$%'
     OR NOT (SUBSTRING_INDEX(pPassW, '$', -1) REGEXP '^[0-9a-f]{64}$') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'La contraseña debe guardarse como resumen.';
  END IF;
END$$

-- Un usuario nuevo, vinculado a las entidades y sucursales activas y, con ConPerfil, con los
-- permisos y acciones de su perfil. Sin ningún usuario vigente cualquiera puede crear el primero.
-- pId: el usuario nuevo; con Unico, -1 cuando ya hay un usuario activo con ese nombre.
DROP PROCEDURE IF EXISTS UsrAlta$$
CREATE PROCEDURE UsrAlta(IN IdAdm INT, IN Prueba VARCHAR(128), IN pUsuario VARCHAR(60),
  IN pNombre VARCHAR(60), IN pPassW VARCHAR(128), IN pPerfil TINYINT, IN pVendedor BIGINT,
  IN pFiltraVendedor BOOLEAN, IN pFiltraEntidad BOOLEAN, IN pFiltraSucursal BOOLEAN,
  IN pEstado TINYINT, IN ConPerfil BOOLEAN, IN Unico BOOLEAN, OUT pId INT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Vigentes INT DEFAULT 0;
  DECLARE Mismo INT DEFAULT 0;
  -- The rows stay locked until the caller's unit ends: no one adds the same name meanwhile.
  SELECT COUNT(*), IFNULL(SUM(LOWER(Usuario) = LOWER(pUsuario) AND Estado = 20), 0)
    INTO Vigentes, Mismo
    FROM Usuarios WHERE Estado <> 22 FOR UPDATE;
  IF Vigentes > 0 THEN
    CALL UsrAutorizar(IdAdm, Prueba);
  END IF;
  CALL UsrValidarResumen(pPassW);
  IF Unico AND Mismo > 0 THEN
    SET pId = -1;
  ELSE
    INSERT INTO Usuarios (FechaAlta, Usuario, Nombre, PassW, Id_Perfil, Id_EmpVendedor,
                          FiltraSisXVendedor, FiltraSisXEntActiva, FiltraSisXSucActiva, Estado)
    VALUES (SYSDATE(), pUsuario, pNombre, pPassW, pPerfil, pVendedor, pFiltraVendedor,
            pFiltraEntidad, pFiltraSucursal, pEstado);
    SET pId = LAST_INSERT_ID();
    INSERT INTO UsuariosEntidades (FechaAlta, Id_Usuario, Id_Entidad)
      SELECT CURDATE(), pId, Id_Entidad FROM Entidades WHERE Estado = 20;
    INSERT INTO UsuariosSucursales (FechaAlta, Id_Usuario, Id_Sucursal)
      SELECT CURDATE(), pId, Id_Sucursal FROM Sucursales WHERE Estado = 20;
    IF ConPerfil THEN
      INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso)
        SELECT pId, pUsuario, Id_Permiso FROM kztables.Permisos
        WHERE Estado = 20 AND Id_Perfil >= pPerfil ORDER BY Id_Permiso;
      INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName)
        SELECT pId, pUsuario, Id_AList, ActionListName FROM kztables.ActionsLists
        WHERE Estado = 20 AND Id_Perfil >= pPerfil ORDER BY Id_AList;
    END IF;
  END IF;
END$$

-- Los datos que cambia el formulario de propiedades (el nombre de ingreso no cambia).
DROP PROCEDURE IF EXISTS UsrGrabar$$
CREATE PROCEDURE UsrGrabar(IN IdAdm INT, IN Prueba VARCHAR(128), IN pId INT,
  IN pNombre VARCHAR(60), IN pPerfil TINYINT, IN pVendedor BIGINT, IN pFiltraVendedor BOOLEAN,
  IN pFiltraEntidad BOOLEAN, IN pFiltraSucursal BOOLEAN)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  UPDATE Usuarios
     SET Nombre = pNombre, Id_Perfil = pPerfil, Id_EmpVendedor = pVendedor,
         FiltraSisXVendedor = pFiltraVendedor, FiltraSisXEntActiva = pFiltraEntidad,
         FiltraSisXSucActiva = pFiltraSucursal
   WHERE Id_Usuario = pId LIMIT 1;
END$$

-- La contraseña de un usuario: la cambia un administrador o el mismo usuario con la actual.
DROP PROCEDURE IF EXISTS UsrClave$$
CREATE PROCEDURE UsrClave(IN IdAdm INT, IN Prueba VARCHAR(128), IN pId INT,
  IN pPassW VARCHAR(128))
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  IF NOT (IdAdm = pId AND UsrPruebaValida(pId, Prueba)) THEN
    CALL UsrAutorizar(IdAdm, Prueba);
  END IF;
  CALL UsrValidarResumen(pPassW);
  UPDATE Usuarios SET PassW = pPassW WHERE Id_Usuario = pId LIMIT 1;
END$$

-- Estado (o borrado) de un usuario con sus sucursales, permisos, acciones y horarios.
DROP PROCEDURE IF EXISTS UsrEstado$$
CREATE PROCEDURE UsrEstado(IN IdAdm INT, IN Prueba VARCHAR(128), IN pId INT,
  IN Borrar BOOLEAN, IN pEstado TINYINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  IF Borrar THEN
    DELETE FROM Usuarios WHERE Id_Usuario = pId LIMIT 1;
    DELETE FROM UsuariosSucursales WHERE Id_Usuario = pId;
    DELETE FROM UsuariosPermisos WHERE Id_Usuario = pId;
    DELETE FROM UsuariosALists WHERE Id_Usuario = pId;
    DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = pId;
    DELETE FROM UsuariosSheduler WHERE Id_Usuario = pId;
  ELSE
    UPDATE Usuarios SET Estado = pEstado WHERE Id_Usuario = pId LIMIT 1;
    UPDATE UsuariosSucursales SET Estado = pEstado WHERE Id_Usuario = pId;
    UPDATE UsuariosPermisos SET Estado = pEstado WHERE Id_Usuario = pId;
    UPDATE UsuariosALists SET Estado = pEstado WHERE Id_Usuario = pId;
    UPDATE UsuariosAListsEspeciales SET Estado = pEstado WHERE Id_Usuario = pId;
    UPDATE UsuariosSheduler SET Estado = pEstado WHERE Id_Usuario = pId;
  END IF;
END$$

-- Estado (o borrado) de todos los permisos (Tipo 0), acciones (1) o acciones especiales (2)
-- de un usuario.
DROP PROCEDURE IF EXISTS UsrEstadoGrants$$
CREATE PROCEDURE UsrEstadoGrants(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN Borrar BOOLEAN, IN pEstado TINYINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  IF Tipo = 0 AND Borrar THEN
    DELETE FROM UsuariosPermisos WHERE Id_Usuario = pId;
  ELSEIF Tipo = 0 THEN
    UPDATE UsuariosPermisos SET Estado = pEstado WHERE Id_Usuario = pId;
  ELSEIF Tipo = 1 AND Borrar THEN
    DELETE FROM UsuariosALists WHERE Id_Usuario = pId;
  ELSEIF Tipo = 1 THEN
    UPDATE UsuariosALists SET Estado = pEstado WHERE Id_Usuario = pId;
  ELSEIF Borrar THEN
    DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = pId;
  ELSE
    UPDATE UsuariosAListsEspeciales SET Estado = pEstado WHERE Id_Usuario = pId;
  END IF;
END$$

-- Los permisos y acciones del usuario pasan a ser los de su perfil (las especiales quedan). Las
-- mismas filas que escribe UsrAlta: una rutina compartida sin control la podría llamar
-- cualquiera con la cuenta de conexión.
DROP PROCEDURE IF EXISTS UsrPerfil$$
CREATE PROCEDURE UsrPerfil(IN IdAdm INT, IN Prueba VARCHAR(128), IN pPerfil TINYINT,
  IN pId INT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Nombre VARCHAR(60);
  CALL UsrAutorizar(IdAdm, Prueba);
  SELECT U.Usuario INTO Nombre FROM Usuarios AS U WHERE U.Id_Usuario = pId;
  UPDATE UsuariosPermisos SET Estado = 22 WHERE Id_Usuario = pId;
  INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso)
    SELECT pId, Nombre, Id_Permiso FROM kztables.Permisos
    WHERE Estado = 20 AND Id_Perfil >= pPerfil ORDER BY Id_Permiso;
  UPDATE UsuariosALists SET Estado = 22 WHERE Id_Usuario = pId;
  INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName)
    SELECT pId, Nombre, Id_AList, ActionListName FROM kztables.ActionsLists
    WHERE Estado = 20 AND Id_Perfil >= pPerfil ORDER BY Id_AList;
END$$

-- Un permiso, acción o acción especial del catálogo que el usuario no tiene (Cantidad: 0 o 1);
-- sin IdCat, todos los del catálogo activo que le falten (Cantidad: cuántos).
DROP PROCEDURE IF EXISTS UsrGrantAgregar$$
CREATE PROCEDURE UsrGrantAgregar(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN IdCat BIGINT, OUT Cantidad INT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Nombre VARCHAR(60);
  CALL UsrAutorizar(IdAdm, Prueba);
  SELECT U.Usuario INTO Nombre FROM Usuarios AS U WHERE U.Id_Usuario = pId;
  IF Tipo = 0 THEN
    INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor)
      SELECT pId, Nombre, C.Id_Permiso, IF(IdCat = 25, '0-2047', NULL)
      FROM kztables.Permisos AS C
      WHERE C.Estado = 20 AND (IdCat IS NULL OR C.Id_Permiso = IdCat)
        AND NOT EXISTS (SELECT 1 FROM UsuariosPermisos AS G
                        WHERE G.Id_Usuario = pId AND G.Id_Permiso = C.Id_Permiso
                          AND G.Estado = 20)
      ORDER BY C.Id_Permiso;
  ELSEIF Tipo = 1 THEN
    INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName)
      SELECT pId, Nombre, C.Id_AList, C.ActionListName FROM kztables.ActionsLists AS C
      WHERE C.Estado = 20 AND (IdCat IS NULL OR C.Id_AList = IdCat)
        AND NOT EXISTS (SELECT 1 FROM UsuariosALists AS G
                        WHERE G.Id_Usuario = pId AND G.Id_AList = C.Id_AList AND G.Estado = 20)
      ORDER BY C.Id_AList;
  ELSE
    INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, ActionListEspName)
      SELECT pId, Nombre, C.Id_AListEsp, C.ActionListName
      FROM kztables.ActionsListsEspeciales AS C
      WHERE C.Estado = 20 AND (IdCat IS NULL OR C.Id_AListEsp = IdCat)
        AND NOT EXISTS (SELECT 1 FROM UsuariosAListsEspeciales AS G
                        WHERE G.Id_Usuario = pId AND G.Id_AListEsp = C.Id_AListEsp
                          AND G.Estado = 20)
      ORDER BY C.Id_AListEsp;
  END IF;
  SET Cantidad = ROW_COUNT();
END$$

-- Quita (estado 22) una fila de grant del usuario.
DROP PROCEDURE IF EXISTS UsrGrantQuitar$$
CREATE PROCEDURE UsrGrantQuitar(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN IdGrant BIGINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  IF Tipo = 0 THEN
    UPDATE UsuariosPermisos SET Estado = 22
     WHERE Id_Usuario = pId AND Id_UsuarioPermiso = IdGrant;
  ELSEIF Tipo = 1 THEN
    UPDATE UsuariosALists SET Estado = 22
     WHERE Id_Usuario = pId AND Id_UsuarioALists = IdGrant;
  ELSE
    UPDATE UsuariosAListsEspeciales SET Estado = 22
     WHERE Id_Usuario = pId AND Id_UsuarioAListsEspeciales = IdGrant;
  END IF;
END$$

-- Los grants vigentes de otro usuario reemplazan a los del usuario.
DROP PROCEDURE IF EXISTS UsrGrantCopiar$$
CREATE PROCEDURE UsrGrantCopiar(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN IdOrigen INT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Nombre VARCHAR(60);
  CALL UsrAutorizar(IdAdm, Prueba);
  SELECT U.Usuario INTO Nombre FROM Usuarios AS U WHERE U.Id_Usuario = pId;
  IF Tipo = 0 THEN
    UPDATE UsuariosPermisos SET Estado = 22 WHERE Id_Usuario = pId AND Estado <> 22;
    INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso)
      SELECT pId, Nombre, Id_Permiso FROM UsuariosPermisos
      WHERE Id_Usuario = IdOrigen AND Estado = 20 ORDER BY Id_UsuarioPermiso;
  ELSEIF Tipo = 1 THEN
    UPDATE UsuariosALists SET Estado = 22 WHERE Id_Usuario = pId AND Estado <> 22;
    INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName, Activo)
      SELECT pId, Nombre, Id_AList, ActionListName, Activo FROM UsuariosALists
      WHERE Id_Usuario = IdOrigen AND Estado = 20 ORDER BY Id_UsuarioALists;
  ELSE
    UPDATE UsuariosAListsEspeciales SET Estado = 22 WHERE Id_Usuario = pId AND Estado <> 22;
    INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, ActionListEspName,
                                          Activo)
      SELECT pId, Nombre, Id_AListEsp, ActionListEspName, Activo FROM UsuariosAListsEspeciales
      WHERE Id_Usuario = IdOrigen AND Estado = 20 ORDER BY Id_UsuarioAListsEspeciales;
  END IF;
END$$

-- El valor de un permiso, o la marca Activo de una acción (Tipo 1 o 2).
DROP PROCEDURE IF EXISTS UsrPermisoValor$$
CREATE PROCEDURE UsrPermisoValor(IN IdAdm INT, IN Prueba VARCHAR(128), IN IdGrant BIGINT,
  IN pValor VARCHAR(120))
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  UPDATE UsuariosPermisos SET Valor = pValor WHERE Id_UsuarioPermiso = IdGrant LIMIT 1;
END$$

DROP PROCEDURE IF EXISTS UsrGrantInvertirActivo$$
CREATE PROCEDURE UsrGrantInvertirActivo(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN IdGrant BIGINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  IF Tipo = 1 THEN
    UPDATE UsuariosALists SET Activo = NOT Activo WHERE Id_UsuarioALists = IdGrant LIMIT 1;
  ELSEIF Tipo = 2 THEN
    UPDATE UsuariosAListsEspeciales SET Activo = NOT Activo
     WHERE Id_UsuarioAListsEspeciales = IdGrant LIMIT 1;
  END IF;
END$$

-- Los vínculos del usuario con entidades (Tipo 0), sucursales (1) y puntos de venta denegados
-- (2). Los agrega un administrador; el mismo usuario, con su contraseña, solo el primero de sus
-- entidades o de sus sucursales (su primera elección de entidad y sucursal).
DROP PROCEDURE IF EXISTS UsrVinculoAgregar$$
CREATE PROCEDURE UsrVinculoAgregar(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN IdVinculo BIGINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  DECLARE Propio BOOLEAN DEFAULT FALSE;
  IF IdAdm = pId AND Tipo IN (0, 1) AND UsrPruebaValida(pId, Prueba) THEN
    IF Tipo = 0 THEN
      SET Propio = NOT EXISTS (SELECT 1 FROM UsuariosEntidades
                               WHERE Id_Usuario = pId AND Estado NOT IN (3, 22));
    ELSE
      SET Propio = NOT EXISTS (SELECT 1 FROM UsuariosSucursales
                               WHERE Id_Usuario = pId AND Estado NOT IN (3, 22));
    END IF;
  END IF;
  IF NOT Propio THEN
    CALL UsrAutorizar(IdAdm, Prueba);
  END IF;
  IF Tipo = 0 THEN
    INSERT INTO UsuariosEntidades (FechaAlta, Id_Usuario, Id_Entidad)
      VALUES (SYSDATE(), pId, IdVinculo);
  ELSEIF Tipo = 1 THEN
    INSERT INTO UsuariosSucursales (FechaAlta, Id_Usuario, Id_Sucursal)
      VALUES (SYSDATE(), pId, IdVinculo);
  ELSE
    INSERT INTO UsuariosPuntosDeVentasDenegados (FechaAlta, Id_Usuario, Id_PtoVta)
      VALUES (SYSDATE(), pId, IdVinculo);
  END IF;
END$$

-- Estado (o borrado) de un vínculo del usuario, o de todos los de su tipo sin IdVinculo.
DROP PROCEDURE IF EXISTS UsrVinculoEstado$$
CREATE PROCEDURE UsrVinculoEstado(IN IdAdm INT, IN Prueba VARCHAR(128), IN Tipo TINYINT,
  IN pId INT, IN IdVinculo BIGINT, IN Borrar BOOLEAN, IN pEstado TINYINT)
  MODIFIES SQL DATA
  SQL SECURITY DEFINER
BEGIN
  CALL UsrAutorizar(IdAdm, Prueba);
  IF Tipo = 0 AND Borrar THEN
    DELETE FROM UsuariosEntidades
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_Entidad = IdVinculo);
  ELSEIF Tipo = 0 THEN
    UPDATE UsuariosEntidades SET Estado = pEstado
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_Entidad = IdVinculo);
  ELSEIF Tipo = 1 AND Borrar THEN
    DELETE FROM UsuariosSucursales
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_Sucursal = IdVinculo);
  ELSEIF Tipo = 1 THEN
    UPDATE UsuariosSucursales SET Estado = pEstado
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_Sucursal = IdVinculo);
  ELSEIF Borrar THEN
    DELETE FROM UsuariosPuntosDeVentasDenegados
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_PtoVta = IdVinculo);
  ELSE
    UPDATE UsuariosPuntosDeVentasDenegados SET Estado = pEstado
     WHERE Id_Usuario = pId AND (IdVinculo IS NULL OR Id_PtoVta = IdVinculo);
  END IF;
END$$

DELIMITER ;
